// Each channel c of the source replaced by row c of "_RgbTex" (256 x 4: red, green, blue) at
// column c x 255, then mixed from its luminance by "_Saturation".
Shader "Hidden/ImageEffects/ColorCurvesSimple" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_RgbTex ("Curves (RGB)", 2D) = "white" {}
		_Saturation ("Saturation", Float) = 1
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
uniform sampler2D _RgbTex;
uniform highp float _Saturation;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec3 at = (src.rgb * 255.0 + 0.5) / 256.0;
  highp vec3 col = vec3 (texture2D (_RgbTex, vec2 (at.r, 0.125)).r, texture2D (_RgbTex, vec2 (at.g, 0.375)).r, texture2D (_RgbTex, vec2 (at.b, 0.625)).r);
  highp float lum = dot (col, vec3 (0.22, 0.707, 0.071));
  gl_FragColor = vec4 (mix (vec3 (lum), col, _Saturation), src.a);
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
uniform sampler2D _RgbTex;
uniform highp float _Saturation;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp vec3 at = (src.rgb * 255.0 + 0.5) / 256.0;
  highp vec3 col = vec3 (texture (_RgbTex, vec2 (at.r, 0.125)).r, texture (_RgbTex, vec2 (at.g, 0.375)).r, texture (_RgbTex, vec2 (at.b, 0.625)).r);
  highp float lum = dot (col, vec3 (0.22, 0.707, 0.071));
  _glesFragColor = vec4 (mix (vec3 (lum), col, _Saturation), src.a);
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
