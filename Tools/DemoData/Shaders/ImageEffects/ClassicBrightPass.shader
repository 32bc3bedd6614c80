// Keeps what is above "_Threshold".x, stretched by "_Threshold".y, its saturation
// "_BrightParam" (0 grey, 1 the colour kept).
Shader "Hidden/ImageEffects/ClassicBrightPass" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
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
uniform highp vec4 _Threshold;
uniform highp float _BrightParam;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = max (texture2D (_MainTex, xlv_TEXCOORD0) - _Threshold.x, 0.0) * _Threshold.y;
  highp float l = dot (c.rgb, vec3 (0.22, 0.707, 0.071));
  gl_FragColor = vec4 (mix (vec3 (l), c.rgb, _BrightParam), c.a);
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
uniform highp vec4 _Threshold;
uniform highp float _BrightParam;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = max (texture (_MainTex, xlv_TEXCOORD0) - _Threshold.x, 0.0) * _Threshold.y;
  highp float l = dot (c.rgb, vec3 (0.22, 0.707, 0.071));
  _glesFragColor = vec4 (mix (vec3 (l), c.rgb, _BrightParam), c.a);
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
