// Grey film grain and scratches: the red channels of the two patterns (0.5 changes nothing),
// centred and scaled by "_Strength".x and .y, added to every colour channel.
Shader "Hidden/ImageEffects/FilmGrainPlain" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_GrainTex ("Grain", 2D) = "grey" {}
		_ScratchTex ("Scratches", 2D) = "grey" {}
		_GrainOffsetScale ("Grain offset and scale", Vector) = (0, 0, 1, 1)
		_ScratchOffsetScale ("Scratch offset and scale", Vector) = (0, 0, 1, 1)
		_Strength ("Grain, scratch strength", Vector) = (0, 0, 0, 0)
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GrainTex;
uniform sampler2D _ScratchTex;
uniform highp vec4 _GrainOffsetScale;
uniform highp vec4 _ScratchOffsetScale;
uniform highp vec4 _Strength;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  lowp vec4 grain = texture2D (_GrainTex, xlv_TEXCOORD0 * _GrainOffsetScale.zw + _GrainOffsetScale.xy);
  lowp vec4 scratch = texture2D (_ScratchTex, xlv_TEXCOORD0 * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy);
  highp float shift = (grain.r - 0.5) * 2.0 * _Strength.x + (scratch.r - 0.5) * 2.0 * _Strength.y;
  gl_FragColor = vec4 (src.rgb + vec3 (shift), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GrainTex;
uniform sampler2D _ScratchTex;
uniform highp vec4 _GrainOffsetScale;
uniform highp vec4 _ScratchOffsetScale;
uniform highp vec4 _Strength;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  lowp vec4 grain = texture (_GrainTex, xlv_TEXCOORD0 * _GrainOffsetScale.zw + _GrainOffsetScale.xy);
  lowp vec4 scratch = texture (_ScratchTex, xlv_TEXCOORD0 * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy);
  highp float shift = (grain.r - 0.5) * 2.0 * _Strength.x + (scratch.r - 0.5) * 2.0 * _Strength.y;
  _glesFragColor = vec4 (src.rgb + vec3 (shift), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
