// Pixels near "_SelColor" moved to "_TargetColor": fully where they match it, not at all from a
// distance of a quarter in colour space on.
Shader "Hidden/ImageEffects/ColorCurvesSelective" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_SelColor ("Key colour", Color) = (1, 1, 1, 1)
		_TargetColor ("Target colour", Color) = (1, 1, 1, 1)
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
uniform highp vec4 _SelColor;
uniform highp vec4 _TargetColor;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float near = 1.0 - clamp (distance (src.rgb, _SelColor.rgb) * 4.0, 0.0, 1.0);
  gl_FragColor = vec4 (mix (src.rgb, _TargetColor.rgb, near), src.a);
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
uniform highp vec4 _SelColor;
uniform highp vec4 _TargetColor;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float near = 1.0 - clamp (distance (src.rgb, _SelColor.rgb) * 4.0, 0.0, 1.0);
  _glesFragColor = vec4 (mix (src.rgb, _TargetColor.rgb, near), src.a);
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
